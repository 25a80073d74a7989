#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// "HH:MM:SS" of a connected time in whole seconds: at least two digits each, hours keep
// every digit past 99; the stopped mark (-1) and anything below zero read 00:00:00.
QString formatConnectedTime(qint64 seconds);

// What a line of OpenVPN's log means to us. Whether the tunnel is up or restarting comes
// from its state reports; these are the failures only its log tells.
enum class TunnelSignal {
    CommandFailed,  // a system command OpenVPN ran failed
    OffloadInUse,   // data channel offload busy: too many connections
    NoOffloadSlot,  // every offload adapter in use: too many connections
    DnsGuardFailed, // --block-outside-dns could not be set up (no filtering engine)
    FatalError,     // OpenVPN gives up
    AuthFailed,     // the server refused the user name or password
};

struct TunnelSignalRow {
    TunnelSignal signal;
    QByteArray text;
};
// The recognised lines in the order they are acted on.
const QList<TunnelSignalRow>& tunnelSignalTable();

// The signals one line holds, in table order.
QList<TunnelSignal> tunnelSignalsIn(const QByteArray& line);

// Reads OpenVPN's standard output as it arrives. Only whole lines count: the unfinished
// tail of a read waits for the rest of its line, so a line split across two reads is
// still recognised. Every read that completes lines gives the signals those lines hold,
// in table order, each at most once.
class TunnelOutputScanner {
public:
    QList<TunnelSignal> feed(const QByteArray& piece);
    // The process ended: its unfinished last line counts as a line now.
    QList<TunnelSignal> finish();

private:
    static QList<TunnelSignal> scan(const QByteArray& lines);
    QByteArray m_tail;
};
