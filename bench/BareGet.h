#pragma once

#include "BenchApplication.h"
#include "ProcessStatus.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace bench {

struct BareGetCost {
    int gets = 0;
    double cpuPerGetMs = 0;  // the whole process's CPU time per GET
    qint64 bytesPerGet = 0;
};

// Fetches a page again and again with nothing but Qt's network stack, back
// to back, after one unmeasured GET that opens the connection: the floor
// under any page load of the engine. With freshConnection, each GET asks
// for the connection to be closed after it, so the next one opens a new
// one, as a reload a minute after the last one does.
inline BareGetCost measureBareGets(const QString& address, int gets, bool freshConnection = false)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(address)};
    if (freshConnection)
        request.setRawHeader("Connection", "close");
    const auto get = [&] {
        QNetworkReply* reply = manager.get(request);
        runEventsUntil([reply] { return reply->isFinished(); });
        const qint64 bytes = reply->readAll().size();
        reply->deleteLater();
        return bytes;
    };
    get();
    BareGetCost cost;
    const double cpuStart = processCpuMs();
    for (int i = 0; i < gets; ++i)
        cost.bytesPerGet += get();
    cost.gets = gets;
    cost.cpuPerGetMs = (processCpuMs() - cpuStart) / gets;
    cost.bytesPerGet /= gets;
    return cost;
}

}  // namespace bench
