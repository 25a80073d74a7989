// The check of a downloaded OpenVPN configuration over any bytes: it must never crash or
// hang, and a configuration it accepts must stay refused once a directive that acts on the
// machine follows it, whatever the text before left open (a quote, a block, a long line).

#include "core/tunnel/openvpnconfigpolicy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkShape(const openvpnconfig::Verdict& v, const QByteArray& config) {
    using Outcome = openvpnconfig::Verdict::Outcome;
    if (v.accepted()) {
        if (v.line != 0 || !v.directive.isEmpty() || !v.text.isEmpty())
            std::abort();
        return;
    }
    // The line is one of the text's; what is shown of it is one line.
    if (v.line < 1 || v.line > config.count('\n') + 1)
        std::abort();
    if (v.text.contains(u'\n'))
        std::abort();
    if ((v.outcome == Outcome::Refused) == v.directive.isEmpty())
        std::abort();
    // A name from the server is shown short and as printable ASCII.
    if (v.directive.size() > 43)
        std::abort();
    for (const QChar c : v.directive) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            std::abort();
    }
    if (openvpnconfig::logLine(v).isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray config(reinterpret_cast<const char*>(data), qsizetype(size));
    const openvpnconfig::Verdict verdict = openvpnconfig::check(config);
    checkShape(verdict, config);

    // A pure function of the text.
    const openvpnconfig::Verdict again = openvpnconfig::check(config);
    if (again.outcome != verdict.outcome || again.line != verdict.line ||
        again.directive != verdict.directive)
        std::abort();

    if (verdict.accepted()) {
        QByteArray extended = config;
        if (!extended.isEmpty() && !extended.endsWith('\n'))
            extended += '\n';
        extended += "up /bin/sh\n";
        const openvpnconfig::Verdict after = openvpnconfig::check(extended);
        checkShape(after, extended);
        if (after.accepted())
            std::abort();
    }
    return 0;
}
