#pragma once

// The Windows API for the few places that call it, without the min and max macros that
// would break std::min and Qt's own headers, and without the rarely used parts. Sockets
// and the IP helper come before and after windows.h in the order their headers need.
#include <QtGlobal>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on
#endif
