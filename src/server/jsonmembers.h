#pragma once
// Reading the configuration server's JSON answers: a missing member or one of
// another kind throws, with a message the caller reports.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <stdexcept>
#include <string>

// A required member of the answer, of the kind asked for.
inline QJsonValue Member(const QJsonObject& object, const char* name, QJsonValue::Type type)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.type() != type)
        throw std::runtime_error(value.isUndefined() ? std::string("Member \"") + name + "\" is missing"
                                                     : std::string("Member \"") + name + "\" is of another kind");
    return value;
}

inline QJsonObject Element(const QJsonArray& array, int index, const char* what)
{
    if (index >= array.size() || !array.at(index).isObject())
        throw std::runtime_error(std::string("An element of \"") + what + "\" is not an object");
    return array.at(index).toObject();
}
