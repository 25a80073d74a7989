// The ping tool's output lines, in both the Windows and the Linux form, over any text.

#include "platform/pingparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The facility hands the parser one line at a time, without its line end; the
    // whole input as one line checks the parser copes with stray line ends as well.
    QStringList lines = text.split(u'\n');
    lines << text;
    for (const QString& line : lines) {
        for (const OsForm form : {OsForm::Windows, OsForm::Linux}) {
            const std::optional<PingEvent> event = parsePingLine(form, line);
            if (!event)
                continue;
            if (event->reply && event->reply->timeMs && *event->reply->timeMs < 1)
                std::abort(); // below one millisecond counts as one
            if (event->error == PingErrorKind::TimedOut && !event->reply)
                std::abort(); // a timed-out echo always has its reply part
            if (event->summary && (event->summary->sent < 0 || event->summary->received < 0))
                std::abort();
        }
    }
    return 0;
}
