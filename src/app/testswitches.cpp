#include "app/testswitches.h"

#include "core/notices.h"
#include "core/tunnel/connectionlog.h"
#include "core/tunnel/tunnel.h"
#include "ui/shell/appcontext.h"

#include <cstdio>
#include <memory>

namespace {
const char* nameOf(TunnelMachine::Phase phase) {
    switch (phase) {
    case TunnelMachine::Phase::Disconnected:
        return "Disconnected";
    case TunnelMachine::Phase::Connecting:
        return "Connecting";
    case TunnelMachine::Phase::Connected:
        return "Connected";
    case TunnelMachine::Phase::Reconnecting:
        return "Reconnecting";
    case TunnelMachine::Phase::Disconnecting:
        return "Disconnecting";
    case TunnelMachine::Phase::Resuming:
        return "Resuming";
    }
    return "?";
}

void say(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.toUtf8().constData());
    std::fflush(stderr);
}
} // namespace

void TestSwitches::attach(AppContext& ctx) {
    if (!qEnvironmentVariableIsSet("TOLVARA_TEST_LOG_TUNNEL"))
        return;
    if (ctx.notices)
        QObject::connect(ctx.notices, &Notices::requested, ctx.notices,
                         [](const QString& text, int) { say("notice", text); });
    if (ctx.connectionLog)
        QObject::connect(ctx.connectionLog, &ConnectionLog::lineAdded, ctx.connectionLog,
                         [](const QString& line) { say("connection log", line); });
    if (Tunnel* tunnel = ctx.tunnel) {
        auto last = std::make_shared<int>(-1);
        const auto report = [tunnel, last] {
            const int phase = int(tunnel->phase());
            if (phase == *last)
                return;
            *last = phase;
            say("tunnel", QStringLiteral("%1 time=%2")
                              .arg(QString::fromLatin1(nameOf(tunnel->phase())))
                              .arg(tunnel->connectedTime()));
        };
        QObject::connect(tunnel, &Tunnel::changed, tunnel, report);
        report();
    }
}
