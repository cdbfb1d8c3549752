#pragma once
// printf-style formatting of log lines and terminal commands, and scanf-style
// reading of terminal records. The formats are the program's own (UTF-8
// literals); "%s" takes UTF-8 text: std::string, const char*, QByteArray or
// QString (converted to UTF-8 here). Both always work in the C locale, so a
// desktop with a decimal comma never changes "%g" or "%f" on the wire.
#include <QByteArray>
#include <QString>
#include <string>
#include <type_traits>

std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// sscanf in the C locale: the number of conversions made, as sscanf counts them
// (EOF when the text ends before the first one).
int ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

namespace textformat_detail {

template <class T>
struct Pass {
    T value;
    T get() const { return value; }
};
struct PassText {
    QByteArray bytes;
    const char* get() const { return bytes.constData(); }
};
struct PassChars {
    const char* text;
    const char* get() const { return text ? text : ""; }
};

template <class T>
auto Hold(const T& v)
{
    if constexpr (std::is_enum_v<T>)
        return Pass<long long>{static_cast<long long>(v)};
    else if constexpr (std::is_same_v<T, bool>)
        return Pass<int>{v ? 1 : 0};
    else if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int))
        return Pass<int>{static_cast<int>(v)};
    else if constexpr (std::is_arithmetic_v<T> || std::is_pointer_v<T>)
        return Pass<T>{v};
    else
        static_assert(sizeof(T) == 0, "unsupported argument type for a format");
}
inline PassChars Hold(const char* v) { return {v}; }
inline PassChars Hold(char* v) { return {v}; }
inline PassChars Hold(const std::string& v) { return {v.c_str()}; }
inline PassText Hold(const QString& v) { return {v.toUtf8()}; }
inline PassText Hold(const QByteArray& v) { return {v}; }

} // namespace textformat_detail

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Format with printf rules; arguments of class type are turned into C texts for
// the duration of the call.
template <class... A>
std::string Format(const char* format, const A&... args)
{
    if constexpr (sizeof...(A) == 0)
        return FormatPrintf(format);
    else
        return FormatPrintf(format, textformat_detail::Hold(args).get()...);
}
#pragma GCC diagnostic pop
