#pragma once

#include <QString>

// Every fixed delay of the client in one place, so tests and the demo can shorten them.
struct Timings {
    int splashMs = 3000;          // splash screen before routing
    int tickMs = 1000;            // connected-time counter period
    int reconnectMs = 5000;       // wait between stopping and restarting a switched tunnel
    int noticeMs = 4000;          // default notice duration
    int switchNoticeMs = 6000;    // "Connecting to VPN... Please wait."
    int detailTimeoutMs = 20000;  // connection screen's service detail request
    int connectAttemptMs = 60000; // an attempt without a success line by then has failed
    int ringCycleMs = 3000;       // connect button's progress ring and ripple
    int rippleDelayMs = 100;      // ripple starts this long after the button shows
    int themeFadeMs = 200;        // cross-fade on a theme change
    int keychainReadMs = 5000;    // a credential store that does not answer counts as absent
    int unpaintedMs = 1000;       // a window never painted stops holding back the keychain
    int unpaintedThemeMs = 250;   // ... and gets its stored theme after this long
    int instanceAnswerMs = 2000;  // a running client that has not answered by then is busy
    int stopGraceMs = 5000;       // OpenVPN asked to end gets this long before it is ended
    int managementRetryMs = 50;   // between tries to reach a starting OpenVPN's interface
    int processPollMs = 250;      // how often a taken-over OpenVPN is looked for

    // Overrides in the form "splash=200,reconnect=500" (names as above without "Ms").
    // Unknown names and malformed values are ignored.
    void applyOverrides(const QString& overrides);
};
