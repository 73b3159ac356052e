#pragma once
// The query a Recordset walks.
#include <grid/Recordset.h>

#include <QSqlQuery>
#include <QSqlRecord>

struct Recordset::Query {
    explicit Query(const QSqlDatabase& db) : sql(db) {}
    QSqlQuery sql;
};
