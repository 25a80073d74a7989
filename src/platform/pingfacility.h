#pragma once

#include "consoleencoding.h"
#include "osform.h"
#include "pingparser.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>

class QProcess;

// The tool's command line for one address: `ping -w 2000 -i 255 -4 -n 2 ADDR` on Windows,
// iputils `ping -W 2 -t 255 -4 -c 2 -O ADDR` on Linux (two echoes, IPv4, 2 s wait, TTL
// 255; -O reports an unanswered echo at once instead of staying silent).
CommandLine pingCommand(OsForm form, const QString& address);

// "NAME=value" entries added to the inherited environment so the tool prints the English
// forms the line parser reads. Windows' ping ignores them and speaks the language of the
// system, which the parser reads as well.
QStringList pingEnvironment(OsForm form);

// An IPv4 literal or a host name made of RFC 1123 labels. Anything else (an option such
// as "-c", spaces, shell characters) is never handed to the tool.
bool isPingableAddress(const QString& address);

// The events of one run of the tool. Each line of output gives at most one `pingEvent`; the
// summary event comes last, once the tool has exited, followed by `ended`. `failed`
// replaces `ended` when the tool could not run, exited with an error without saying
// anything we understood, or (Linux form) printed bytes that are not UTF-8. The Windows
// form reads the tool's output in the console code page it was started with and never
// fails on its bytes. After `ended` or `failed`, or after stop(), nothing more is emitted.
class PingStream : public QObject {
    Q_OBJECT
public:
    // Public so a stand-in facility can hand out streams it drives by emitting the signals.
    explicit PingStream(QObject* parent = nullptr);
    ~PingStream() override;

    // Stops listening and kills the tool at once. Also done on destruction.
    void stop();

Q_SIGNALS:
    void pingEvent(const PingEvent& event);
    void failed(const QString& reason);
    void ended();

private:
    friend class PingFacility;
    void launch(const CommandLine& command, const QProcessEnvironment& environment, OsForm form,
                unsigned codePage, const QString& address);
    void failLater(const QString& reason);
    // False when the stream stopped or was destroyed by a receiver of what was emitted.
    bool readOutput();
    void onFinished(int exitCode, int exitStatus);
    // The same, for one line.
    bool handleLine(const QByteArray& bytes);
    void fail(const QString& reason);

    QProcess* m_process = nullptr;
    QByteArray m_pending; // an unfinished last line, joined with the next read
    OsForm m_form = currentOsForm();
    PingOutputParser m_parser;   // of this run's lines, which it reads in order
    unsigned m_codePage = 65001; // of the Windows form's output
    QString m_address;
    std::optional<PingSummary> m_summary;
    QStringList m_errors;
    QString m_lastLine;
    int m_events = 0;
    bool m_done = false;
};

class PingFacility : public QObject {
    Q_OBJECT
public:
    explicit PingFacility(QObject* parent = nullptr);

    // Starts the tool for one address. The stream is a child of owner (of the facility when
    // owner is null), so it and its tool go away with the owner. Results always arrive
    // later, from the event loop, never from inside this call.
    virtual PingStream* start(const QString& address, QObject* owner);

    QString program = QStringLiteral("ping"); // tests point this at a stand-in
    OsForm form = currentOsForm();
    // What the Windows form's output is decoded from; tests set the code page of the
    // machine they stand in for.
    unsigned codePage = consoleOutputCodePage();

private:
    // The environment of the last start, shared by every start that finds the same one: a
    // sweep starts one tool per server at once, and each would otherwise keep a copy.
    QProcessEnvironment m_environment;
};
