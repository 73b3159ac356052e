#pragma once
// A database file the grid's record view queries (SQLite through QtSql).
#include <QString>
#include <memory>

class Recordset;

class Database {
public:
    // Opens (creating when missing) the SQLite file at path; throws GridError
    // when it cannot be opened.
    static std::shared_ptr<Database> open(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs sql and returns its records, positioned on the first; throws
    // GridError with the database's message when the query fails.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql);
    // Runs a statement that returns no records; throws GridError on failure.
    void Execute(const QString& sql);
    const QString& connectionName() const { return connection_; }

private:
    explicit Database(QString connection);
    QString connection_;
};
