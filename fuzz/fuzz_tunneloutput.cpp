// OpenVPN's output fed in arbitrary pieces, to the scanner of its standard output and to
// the reader of its management interface. The first bytes choose where the output is cut
// and which history blocks the reader expects, so lines split across reads are explored;
// what either finds must not depend on the cuts.

#include "core/tunnel/openvpnmanagement.h"
#include "core/tunnel/tunneloutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Signals of the whole output as one read, per completed line group. Cut-independence
// holds for the set of signals seen over the whole stream.
QList<TunnelSignal> sorted(QList<TunnelSignal> list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// The output in up to `cuts` + 1 pieces, the cuts drawn from the seed.
QList<QByteArray> pieces(const QByteArray& output, unsigned cuts, unsigned seed) {
    QList<QByteArray> out;
    qsizetype at = 0;
    unsigned state = seed + 1;
    for (unsigned i = 0; i < cuts && at < output.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const qsizetype len = qsizetype((state >> 8) % unsigned(output.size() - at + 1));
        out.append(output.mid(at, len));
        at += len;
    }
    out.append(output.mid(at));
    return out;
}

void checkScanner(const QByteArray& output, const QList<QByteArray>& cut) {
    TunnelOutputScanner whole;
    QList<TunnelSignal> fromWhole = whole.feed(output);
    fromWhole += whole.finish();

    TunnelOutputScanner scanner;
    QList<TunnelSignal> fromPieces;
    for (const QByteArray& piece : cut) {
        const QList<TunnelSignal> found = scanner.feed(piece);
        // Each read gives a signal at most once.
        if (sorted(found).size() != found.size())
            std::abort();
        fromPieces += found;
    }
    fromPieces += scanner.finish();

    if (sorted(fromWhole) != sorted(fromPieces))
        std::abort();
    for (const TunnelSignal s : fromWhole) {
        const auto& table = tunnelSignalTable();
        if (std::none_of(table.begin(), table.end(),
                         [s](const TunnelSignalRow& row) { return row.signal == s; }))
            std::abort();
    }
}

bool same(const ManagementMessage& a, const ManagementMessage& b) {
    return a.kind == b.kind && a.name == b.name && a.text == b.text && a.time == b.time &&
           a.history == b.history;
}

// Two bits each: nothing, or a block of no history, of states, of log lines.
QList<ManagementReader::History> expectations(unsigned bits) {
    using History = ManagementReader::History;
    QList<History> out;
    for (int i = 0; i < 2; ++i, bits >>= 2) {
        switch (bits & 3u) {
        case 1:
            out.append(History::None);
            break;
        case 2:
            out.append(History::State);
            break;
        case 3:
            out.append(History::Log);
            break;
        default:
            break;
        }
    }
    return out;
}

void checkReader(const QByteArray& output, const QList<QByteArray>& cut, unsigned bits) {
    using History = ManagementReader::History;
    using Kind = ManagementMessage::Kind;
    const QList<History> expected = expectations(bits);
    ManagementReader whole;
    ManagementReader reader;
    for (const History h : expected) {
        whole.expectHistory(h);
        reader.expectHistory(h);
    }
    const QList<ManagementMessage> fromWhole = whole.feed(output);
    QList<ManagementMessage> fromPieces;
    for (const QByteArray& piece : cut)
        fromPieces += reader.feed(piece);

    if (fromWhole.size() != fromPieces.size())
        std::abort();
    for (qsizetype i = 0; i < fromWhole.size(); ++i) {
        if (!same(fromWhole[i], fromPieces[i]))
            std::abort();
    }
    for (const ManagementMessage& m : fromWhole) {
        // A message is one line at most.
        if (m.text.contains(QLatin1Char('\n')) || m.name.contains(QLatin1Char('\n')) ||
            m.name.contains(QLatin1Char(',')))
            std::abort();
        if (m.kind == Kind::State && m.name.isEmpty())
            std::abort();
        if (m.kind != Kind::State && !m.name.isEmpty())
            std::abort();
        // History only where that block was asked for.
        if (m.history && !(m.kind == Kind::State && expected.contains(History::State)) &&
            !(m.kind == Kind::Log && expected.contains(History::Log)))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const unsigned cuts = data[0] % 16;
    const unsigned seed = data[1];
    const QByteArray output(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QList<QByteArray> cut = pieces(output, cuts, seed);

    checkScanner(output, cut);
    checkReader(output, cut, data[0] / 16);
    return 0;
}
