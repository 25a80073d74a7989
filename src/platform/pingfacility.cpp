#include "pingfacility.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>

CommandLine pingCommand(OsForm form, const QString& address) {
    if (form == OsForm::Windows)
        return {QStringLiteral("ping"),
                {QStringLiteral("-w"), QStringLiteral("2000"), QStringLiteral("-i"),
                 QStringLiteral("255"), QStringLiteral("-4"), QStringLiteral("-n"),
                 QStringLiteral("2"), address}};
    return {QStringLiteral("ping"),
            {QStringLiteral("-W"), QStringLiteral("2"), QStringLiteral("-t"), QStringLiteral("255"),
             QStringLiteral("-4"), QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-O"),
             address}};
}

QStringList pingEnvironment(OsForm form) {
    if (form == OsForm::Windows)
        return {QStringLiteral("LANG=en_US")};
    // LANG alone loses to an LC_ALL set by the user; LC_ALL=C wins over both.
    return {QStringLiteral("LANG=en_US"), QStringLiteral("LC_ALL=C")};
}

bool isPingableAddress(const QString& address) {
    // No leading zeros: the tool would read "010.0.0.1" as octal, another address than
    // the one shown.
    static const QRegularExpression ipv4(
        QStringLiteral("^(?:(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}"
                       "(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"));
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));

    if (ipv4.match(address).hasMatch())
        return true;
    if (address.isEmpty() || address.size() > 253)
        return false;
    const QStringList labels = address.split(u'.');
    for (const QString& l : labels) {
        if (!label.match(l).hasMatch())
            return false;
    }
    // An all-digit last label means a malformed address ("1.2.3.999"), not a name.
    return !digits.match(labels.last()).hasMatch();
}

PingStream::PingStream(QObject* parent) : QObject(parent) {}

PingStream::~PingStream() {
    stop();
}

void PingStream::stop() {
    m_done = true;
    QProcess* process = std::exchange(m_process, nullptr);
    if (!process)
        return;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater(); // we may be inside one of its signals
        return;
    }
    // SIGKILL ends the tool at once. Deleting a running QProcess would block until it is
    // reaped, so it is handed to the application and reaps itself from the event loop
    // instead; one still unreaped when the client exits goes with the application.
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void PingStream::launch(const CommandLine& command, const QProcessEnvironment& environment,
                        OsForm form, unsigned codePage, const QString& address) {
    m_form = form;
    m_parser = PingOutputParser(form);
    m_codePage = codePage;
    m_address = address;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessEnvironment(environment);
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
    connect(m_process, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { onFinished(code, status); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash or kill is reported again by `finished`; only a failed start ends here.
        if (error == QProcess::FailedToStart)
            failLater(QStringLiteral("could not start %1: %2")
                          .arg(m_process->program(), m_process->errorString()));
    });
    m_process->start(command.program, command.arguments);
}

void PingStream::failLater(const QString& reason) {
    // Whoever started the stream connects to it after start() returns.
    QMetaObject::invokeMethod(
        this, [this, reason] { fail(reason); }, Qt::QueuedConnection);
}

void PingStream::fail(const QString& reason) {
    if (m_done)
        return;
    stop();
    Q_EMIT failed(reason);
}

bool PingStream::readOutput() {
    if (!m_process)
        return false;
    // Small pieces rather than readAll(), which hands back a 16 kB block for a few bytes:
    // the unfinished tail kept that block, and a sweep runs a thousand pings at once.
    char piece[512];
    for (qint64 n; (n = m_process->read(piece, sizeof piece)) > 0;)
        m_pending.append(piece, n);
    qsizetype newline;
    while ((newline = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(newline);
        m_pending.remove(0, newline + 1);
        if (!handleLine(line))
            return false;
    }
    return true;
}

bool PingStream::handleLine(const QByteArray& bytes) {
    QString line;
    if (m_form == OsForm::Windows) {
        // Whatever the system's language, the line is in the console's code page; a byte
        // that does not fit it spoils one character, not the probe.
        line = decodeConsoleOutput(bytes, m_codePage);
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        line = decoder.decode(bytes);
        if (decoder.hasError()) {
            fail(QStringLiteral("the output of ping is not UTF-8"));
            return false;
        }
    }
    if (!line.trimmed().isEmpty())
        m_lastLine = line.trimmed();
    std::optional<PingEvent> e = m_parser.parseLine(line);
    if (!e)
        return true;
    ++m_events;
    if (e->error != PingErrorKind::None)
        m_errors << e->errorText;
    if (e->summary) {
        // Held back until the tool has exited, so it is always the last event.
        m_summary = e->summary;
        return true;
    }
    if (e->reply && e->reply->address.isEmpty())
        e->reply->address = m_address; // a timed-out echo names no address
    QPointer<PingStream> self(this);
    Q_EMIT pingEvent(*e);
    return self && !m_done;
}

void PingStream::onFinished(int exitCode, int exitStatus) {
    if (!readOutput())
        return;
    if (!m_pending.isEmpty() && !handleLine(std::exchange(m_pending, {})))
        return;
    if (m_summary) {
        PingEvent e;
        e.summary = std::move(m_summary);
        e.summary->errors = m_errors;
        m_summary.reset();
        QPointer<PingStream> self(this);
        Q_EMIT pingEvent(e);
        if (!self || m_done)
            return;
    }
    if (exitStatus != QProcess::NormalExit)
        return fail(QStringLiteral("ping stopped unexpectedly"));
    if (m_events == 0 && exitCode != 0)
        return fail(m_lastLine.isEmpty() ? QStringLiteral("ping exited with code %1").arg(exitCode)
                                         : m_lastLine);
    stop();
    Q_EMIT ended();
}

PingFacility::PingFacility(QObject* parent) : QObject(parent) {}

PingStream* PingFacility::start(const QString& address, QObject* owner) {
    auto* stream = new PingStream(owner ? owner : this);
    if (!isPingableAddress(address)) {
        stream->failLater(QStringLiteral("not an address: %1").arg(address));
        return stream;
    }
    CommandLine command = pingCommand(form, address);
    command.program = program;
    // Read afresh each time, since it may have changed since the last start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : pingEnvironment(form)) {
        const qsizetype eq = entry.indexOf(u'=');
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    if (env != m_environment)
        m_environment = env;
    stream->launch(command, m_environment, form, codePage, address);
    return stream;
}
