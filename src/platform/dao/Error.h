#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

namespace dao {

// The one error of the database layer. number is the SQLite extended result code (or one of ours
// below for failures the layer detects itself); description is what the user is shown.
class Error : public std::exception
{
public:
    enum Code
    {
        ValueOutOfRange = 10001, // a value does not fit its column (16-bit overflow, text too long)
        NoCurrentRecord = 10002, // a field was read or edited with no current row
        UnknownField = 10003,
        UnknownParameter = 10004,
        NotUpdatable = 10005,
        TransactionDoomed = 10006, // an inner unit rolled back; the outer commit is refused
        NotOpen = 10007,
        UnknownIndex = 10008,
        BadUpdateState = 10009, // Update without AddNew/Edit
    };

    Error(int number, QString description, QString sql = {});

    int number() const;
    const QString& description() const;
    const QString& sql() const;
    // "number:  description", as the program's messages show a database error.
    QString text() const;
    const char* what() const noexcept override;

private:
    int m_number;
    QString m_description;
    QString m_sql;
    QByteArray m_what;
};

// Whether the error is damage to the file read: its pages or its header do not read as a database's.
bool isDamage(const Error& e);

} // namespace dao
