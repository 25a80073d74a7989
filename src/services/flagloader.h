#pragma once

#include <QJsonValue>
#include <QObject>
#include <QSize>

class QLabel;
class QNetworkAccessManager;

// Location flags: SVG pictures fetched once per address per run, rendered with Qt SVG
// and kept in memory (and in the network disk cache). Rows never wait for them: the
// no-location picture stands in until the flag arrives, and for good when it fails.
class FlagLoader : public QObject {
    Q_OBJECT
public:
    FlagLoader(QNetworkAccessManager* network, QObject* parent = nullptr);

    // Shows the flag whose address is scheme + flag in the label at the given size.
    void show(QLabel* target, const QJsonValue& flag, QSize size);
    QString addressOf(const QJsonValue& flag) const;

    // "https:" in the product; tests and the demo serve flags over plain http.
    QString scheme = QStringLiteral("https:");

private:
    QNetworkAccessManager* m_network;
};
