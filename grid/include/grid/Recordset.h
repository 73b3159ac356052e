#pragma once
// The records of one query, walked forward and backward by position.
#include <QString>
#include <QVariant>
#include <memory>

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool atEOF() const;                 // true past the last record (or when empty)
    int FieldCount() const;             // number of fields of each record
    QString FieldName(int index) const; // name of field index (0-based)
    QVariant FieldValue(int index) const; // value of field index; null QVariant for NULL
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    int AbsolutePosition() const;       // 0-based position of the current record, -1 at EOF

private:
    friend class Database;
    struct Query;
    explicit Recordset(std::unique_ptr<Query> query);
    std::unique_ptr<Query> query_;
};
