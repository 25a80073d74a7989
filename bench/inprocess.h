#pragma once

// The client's screens in this process (offscreen), against the fake account service on
// loopback and the OpenVPN stand-in, for the benchmarks that drive screens for a long
// time: the long session and the many switches.

#include "benchsupport.h"
#include "catalogue.h"
#include "fixtures/fakeaccountapi.h"
#include "fixtures/processhelpers.h"
#include "fixtures/testcontext.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

namespace bench {

struct InProcessClient {
    FakeAccountApi api;
    std::unique_ptr<TestContext> t;

    // `script`: the stand-in's lines (see tests/fixtures/openvpnstandin/main.cpp).
    bool start(int servers, int locations, const QByteArray& script) {
        if (!api.listen())
            return false;
        const QString flagBase = QStringLiteral("//127.0.0.1:%1").arg(api.port());
        api.setJson(QStringLiteral("/api/addon-modules/vantorix"),
                    catalogue(77, servers, locations, flagBase));
        serveFlags(api, locations);
        t = std::make_unique<TestContext>(api.baseUrl());
        Timings& timings = t->ctx.timings;
        // Long enough for the stop of the old tunnel to have run before the new one starts.
        timings.reconnectMs = 300;
        timings.noticeMs = 200;
        timings.switchNoticeMs = 200;
        timings.rippleDelayMs = 10;

        const QString scriptFile = t->dir.filePath(QStringLiteral("openvpn-script"));
        QFile f(scriptFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
            return false;
        f.close();
        qputenv("TOLVARA_OPENVPN_STANDIN_SCRIPT", scriptFile.toLocal8Bit());
        if (!testhelpers::installOpenVpnStandIn(t->ctx.installDir))
            return false;
        PreferenceStore& store = t->openStore();
        store.set(Keys::accesstoken, QStringLiteral("tok"));
        store.set(Keys::userid, QStringLiteral("9"));
        store.set(Keys::serviceid, QStringLiteral("77"));
        t->window();
        return true;
    }

    // The client lets its tunnel outlive it, and the stand-in of a session stays up until
    // stopped: the benchmark ends the ones it started.
    ~InProcessClient() {
        if (t)
            testhelpers::endStandIns(t->ctx.installDir);
    }

    // The account service keeps every request it saw; a long run forgets them as it goes,
    // so only the client's memory grows, if anything does.
    void forgetRequests() { api.clear(); }
};

} // namespace bench
