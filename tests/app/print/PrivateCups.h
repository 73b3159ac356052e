#pragma once
// A print service of the test's own: cupsd on a socket in a temporary folder, with its
// own configuration and spool, so that no queue of the machine is seen or sent to. Its
// queues hold their jobs (nothing is printed) so a test can look at them.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

class PrivateCups {
public:
    PrivateCups() = default;
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;
    // Stops the service and makes this process use the print service it used before.
    ~PrivateCups();

    // Starts cupsd and makes this process (libcups and the programs it runs) use it;
    // false with why() when cupsd is not installed or does not start.
    bool start();
    QString why() const { return why_; }
    // Ends the service as a stopped system service would be: its socket goes.
    void stop();

    // Adds a queue whose default paper is paper ("Letter", "A4" or "ISOB5"), holding its jobs.
    bool addQueue(const QString& name, const QString& paper);
    // Runs a CUPS command (lpadmin, cupsreject, ...) against this service.
    bool command(const QString& program, const QStringList& arguments);

    struct Job {
        int id = 0;
        QString title;
        QString file;  // the document as the service received it
    };
    // The requests the service has answered so far, as its access log counts them.
    qint64 requests() const;
    // Every job the service holds or held for queue (all queues when empty).
    QList<Job> jobs(const QString& queue = {}) const;

private:
    QTemporaryDir dir_;
    QString why_;
    pid_t pid_ = 0;
    QByteArray oldServer_;
    bool hadServer_ = false;
};
