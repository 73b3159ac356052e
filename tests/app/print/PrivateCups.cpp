/*
 * Runs a cupsd of its own as a child process and points this process and the commands it starts at
 * that service. start() writes two configuration files, forks, switches CUPS_SERVER and libcups to
 * the new socket, then waits until lpstat gets an answer. addQueue(), command() and jobs() reach
 * the service through that switch, so they belong after a successful start(). stop() ends the
 * child but leaves the switch in place; the destructor undoes it.
 */
#include "PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

PrivateCups::~PrivateCups()
{
    stop();
    // oldServer_ is null until start() has replaced the server, so an object that never got that
    // far leaves the environment alone.
    if (!pid_ && !oldServer_.isNull()) {
        if (hadServer_)
            qputenv("CUPS_SERVER", oldServer_);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
}

bool PrivateCups::start()
{
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin", {"/usr/sbin"}).isEmpty()) {
        why_ = "cupsd and lpadmin are not installed (Debian cups-daemon, cups-client)";
        return false;
    }
    if (!dir_.isValid()) {
        why_ = "no temporary folder";
        return false;
    }
    const QString d = dir_.path();
    for (const char* sub : {"spool/tmp", "state", "cache", "log", "ppd"})
        QDir().mkpath(d + "/" + sub);
    const QString socket = d + "/cups.sock";
    // The single arg(d) fills every %1 with the folder. FileDevice Yes lets addQueue() use a file:
    // address as its device.
    QByteArray files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nStateDir %1/state\n"
                                      "CacheDir %1/cache\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                      "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                      "FileDevice Yes\n")
                           .arg(d)
                           .toUtf8();
    if (geteuid() != 0) {
        // Not root: the service runs as the user who started it.
        const passwd* user = getpwuid(geteuid());
        const group* grp = getgrgid(getegid());
        // When either lookup finds nothing, these lines are left out and cupsd falls back to its
        // own defaults.
        if (user && grp)
            files += QByteArray("User ") + user->pw_name + "\nGroup " + grp->gr_name + "\nSystemGroup " +
                     grp->gr_name + "\n";
    } else {
        files += "SystemGroup root\n";
    }
    // AccessLogLevel all is what requests() relies on, since it counts lines of the access log.
    // The open locations and the policy without a login let lpadmin work with no password prompt.
    const QByteArray conf = QStringLiteral("Listen %1\nLogLevel warn\nAccessLogLevel all\nBrowsing No\nWebInterface No\n"
                                           "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n")
                                .arg(socket)
                                .toUtf8();
    if (!writeFile(d + "/cups-files.conf", files) || !writeFile(d + "/cupsd.conf", conf)) {
        why_ = "cannot write the service's configuration";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        why_ = "cannot start cupsd";
        return false;
    }
    if (pid == 0) {
        // The service goes with the test, even one that is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const QByteArray program = QFile::encodeName(cupsd), c = QFile::encodeName(d + "/cupsd.conf"),
                         s = QFile::encodeName(d + "/cups-files.conf"), log = QFile::encodeName(d + "/log/stdout");
        freopen(log.constData(), "w", stdout);
        freopen(log.constData(), "w", stderr);
        // -f keeps cupsd in the foreground, so the forked pid stays that of the service and stop()
        // can signal and reap it.
        execl(program.constData(), "cupsd", "-f", "-c", c.constData(), "-s", s.constData(), nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    pid_ = pid;
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    // An unset variable is stored as an empty but non-null array, because the destructor takes
    // null to mean that nothing was replaced.
    oldServer_ = hadServer_ ? qgetenv("CUPS_SERVER") : QByteArray("");
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // libcups keeps the server it found first; this process uses this one from now on.
    cupsSetServer(QFile::encodeName(socket).constData());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        // A match means the child has ended and is now reaped, so pid_ is cleared to keep stop()
        // from signalling a number that may be reused.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            QFile log(d + "/log/stdout");
            log.open(QIODevice::ReadOnly);
            why_ = "cupsd stopped at once: " + QString::fromLocal8Bit(log.readAll()).trimmed();
            return false;
        }
        // The socket file alone is not enough: lpstat must also succeed before start() reports
        // true.
        if (QFileInfo::exists(socket) && command("lpstat", {"-r"}))
            return true;
        QThread::msleep(50);
    }
    // pid_ stays set here, so stop() or the destructor still ends the slow service.
    why_ = "cupsd did not answer within 15 seconds";
    return false;
}

qint64 PrivateCups::requests() const
{
    QFile log(dir_.path() + "/log/access_log");
    return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
}

void PrivateCups::stop()
{
    if (!pid_)
        return;
    kill(pid_, SIGTERM);
    // Waits up to 200 x 25 ms, or 5 seconds. Once the child is reaped, the next waitpid returns -1
    // rather than 0, so SIGKILL is skipped.
    for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
        QThread::msleep(25);
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    QFile::remove(dir_.path() + "/cups.sock");
}

bool PrivateCups::command(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 30 seconds, crashes or exits with a non-zero code
    // gives false.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateCups::addQueue(const QString& name, const QString& paper)
{
    QFile in(QStringLiteral(STRATIK_FIXTURES "/app/print/held-queue.ppd"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The PPD is named after the queue, so queues with different papers keep separate files.
    const QString ppd = dir_.path() + "/" + name + ".ppd";
    if (!writeFile(ppd, in.readAll().replace("@PAPER@", paper.toLatin1())))
        return false;
    // Enabled and accepting, then stopped: jobs are taken and held, never printed.
    return command("lpadmin", {"-p", name, "-E", "-v", "file:///dev/null", "-P", ppd}) &&
           command("cupsdisable", {name});
}

QList<PrivateCups::Job> PrivateCups::jobs(const QString& queue) const
{
    QList<Job> found;
    cups_job_t* list = nullptr;
    // The 0 asks for the jobs of all users, not just the current one. On failure the count is -1,
    // so the loop does not run and the list comes back empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.isEmpty() ? nullptr : queue.toUtf8().constData(),
                                   0, CUPS_WHICHJOBS_ALL);
    // The path is built from the id, padded to five digits: job 7 gives spool/d00007-001, its
    // first document. Whether the file exists is not checked.
    for (int i = 0; i < count; ++i)
        found.append({list[i].id, QString::fromUtf8(list[i].title),
                      dir_.path() + QStringLiteral("/spool/d%1-001").arg(list[i].id, 5, 10, QLatin1Char('0'))});
    cupsFreeJobs(count, list);
    return found;
}
