#pragma once

#include <QByteArray>
#include <QString>

// The per-user folder that holds the tunnel's configuration file (and, on Linux, the
// FIFO that hands OpenVPN its management password).
// Linux: $XDG_RUNTIME_DIR/tolvara, or <temp>/tolvara-<uid> where that is unset;
// created mode 0700 and refused when it is a link or belongs to someone else.
// Windows: %LOCALAPPDATA%\Tolvara\tunnel.
namespace PrivateTempDir {
// override non-empty: use that folder (with the same checks).
QString ensure(const QString& override, QString* error);
} // namespace PrivateTempDir

// Writes a file readable by the user alone, never following a link at its path.
bool writePrivateFile(const QString& path, const QByteArray& data, QString* error);
