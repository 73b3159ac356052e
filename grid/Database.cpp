/*
 * Opens SQLite files through Qt SQL, each under its own connection name. A Database keeps only
 * that name and looks the connection up for each query or statement; failures leave as GridError
 * with the driver's text.
 */
#include <grid/Database.h>
#include <grid/GridError.h>
#include <grid/Recordset.h>

#include "RecordsetQuery.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
GridError databaseError(const QString& what, const QSqlError& error)
{
    return GridError(GridError::DatabaseError, (what + ": " + error.text()).toStdString());
}
}  // namespace

std::shared_ptr<Database> Database::open(const QString& path)
{
    static QAtomicInt serial;
    const QString name = QStringLiteral("QV_CellGrid.%1").arg(serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // Qt wants no handle left on a connection when it is removed, so db is emptied first,
            // after its error has been copied.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw databaseError("Cannot open database " + path, error);
        }
    }
    return std::shared_ptr<Database>(new Database(name));
}

Database::Database(QString connection) : connection_(std::move(connection)) {}

Database::~Database()
{
    {
        // The inner block ends this handle's life before removeDatabase; the false keeps the
        // lookup from opening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql)
{
    auto query = std::make_unique<Recordset::Query>(QSqlDatabase::database(connection_));
    query->sql.setForwardOnly(false);
    if (!query->sql.exec(sql)) throw databaseError(QStringLiteral("Query failed"), query->sql.lastError());
    // The recordset starts on the first row, if there is one.
    query->sql.first();
    return std::unique_ptr<Recordset>(new Recordset(std::move(query)));
}

void Database::Execute(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    if (!query.exec(sql)) throw databaseError(QStringLiteral("Statement failed"), query.lastError());
}
