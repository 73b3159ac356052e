/*
 * Passes each call on to the QSqlQuery held in Query. The moves drop their success result, so a
 * caller detects the end through atEOF.
 */
#include <grid/Recordset.h>

#include "RecordsetQuery.h"

Recordset::Recordset(std::unique_ptr<Query> query) : query_(std::move(query)) {}
Recordset::~Recordset() = default;

bool Recordset::atEOF() const { return !query_->sql.isValid(); }
int Recordset::FieldCount() const { return query_->sql.record().count(); }
QString Recordset::FieldName(int index) const { return query_->sql.record().fieldName(index); }
QVariant Recordset::FieldValue(int index) const { return query_->sql.value(index); }
void Recordset::MoveFirst() { query_->sql.first(); }
void Recordset::MoveLast() { query_->sql.last(); }
void Recordset::MoveNext() { query_->sql.next(); }

int Recordset::AbsolutePosition() const
{
    // Qt answers -1 before the first record and -2 after the last; both become -1.
    const int at = query_->sql.at();
    return at < 0 ? -1 : at;
}
