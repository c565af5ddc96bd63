#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace browser {

// One name=value pair of a form's entry list. A file field has no content
// here: we never upload files, so it goes as an empty file.
struct FormEntry {
    QString name;
    QString value;
    bool isFile = false;
    bool isPassword = false;  // the value of a password field
    bool isEntered = false;   // a value written into the field, not the page's own
};

struct EncodedForm {
    QByteArray body;
    QByteArray contentType;
};

// The entry list as application/x-www-form-urlencoded, every name and value
// encoded in the given encoding (unencodable characters as "&#N;") and line
// breaks normalised to CRLF.
QByteArray urlEncodedFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding);

// The entry list as multipart/form-data with a fresh boundary.
EncodedForm multipartFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding);

// The entry list as text/plain ("name=value" lines).
QByteArray plainTextFormData(const std::vector<FormEntry>& entries, const QByteArray& encoding);

}  // namespace browser
