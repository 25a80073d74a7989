#pragma once

#include "osform.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// One echo answer. A timed-out echo has a reply part without a time.
struct PingReply {
    QString address;
    int ttl = -1;
    std::optional<qint64> timeMs; // whole ms; anything below 1 ms counts as 1
};

enum class PingErrorKind { None, TimedOut, UnknownHost, Other };

struct PingSummary {
    int sent = 0;
    int received = 0;
    QStringList errors; // error texts seen in the stream, filled in by the facility
};

// What one output line of the tool means. A line gives a reply part, an error, a summary,
// or a combination (a timed-out echo is a reply part without time plus TimedOut).
struct PingEvent {
    std::optional<PingReply> reply;
    PingErrorKind error = PingErrorKind::None;
    QString errorText;
    std::optional<PingSummary> summary;
};

// The meaning of one line of the tool's output on its own (without its line end), or
// nothing for lines that carry no event: the header, round-trip statistics, blanks,
// anything unknown. Windows' tool speaks the system's language whatever the environment
// asks for, so the Windows form reads its replies, unreachable targets and packet
// statistics in any language; its timeouts and unknown hosts only in English. A whole
// run is read with PingOutputParser, which knows timeouts in any language by their place.
std::optional<PingEvent> parsePingLine(OsForm form, const QString& line);

// Reads the output of one run of the tool, line by line, in order. A timed-out echo has
// no word in common across the languages of Windows' tool, but it has a place: after the
// header ("Pinging 1.2.3.4 with 32 bytes of data:") and before the statistics, a line that
// is no echo (no address, time or TTL), no unreachable target, no failure and not blank
// can only be an echo that got no answer. Everywhere else a line means what
// parsePingLine says; so does every line of the Linux form.
class PingOutputParser {
public:
    explicit PingOutputParser(OsForm form = currentOsForm()) : m_form(form) {}

    std::optional<PingEvent> parseLine(const QString& line);

private:
    enum class Place { BeforeEchoes, Echoes, Statistics };

    OsForm m_form;
    Place m_place = Place::BeforeEchoes;
};
