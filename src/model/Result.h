#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What a function that can fail returns, unless it has a richer error type of
// its own: its value, or the text saying why it failed (Result<void>: nothing,
// or that text). A failure is only made from a Failure, so a QString value
// and an error text are never confused:
//
//     Result<QImage> decode(const QString &path)
//     {
//         if (...)
//             return Failure{ QStringLiteral("unreadable") };
//         return image;
//     }
//
//     const Result<QImage> image = decode(path);
//     if (!image)
//         log(image.error());
//
// An optional that means "nothing there" as a normal answer stays an optional.
struct Failure
{
    QString text;
};

template <typename T> class Result
{
public:
    Result(const T &value)
        : m_state(std::in_place_index<0>, value)
    {
    }
    Result(T &&value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    template <typename U> T valueOr(U &&fallback) const & { return ok() ? value() : T(std::forward<U>(fallback)); }
    template <typename U> T valueOr(U &&fallback) && { return ok() ? std::move(*this).value() : T(std::forward<U>(fallback)); }

    // Only on failure.
    const QString &error() const { return std::get<1>(m_state).text; }

private:
    std::variant<T, Failure> m_state;
};

template <> class Result<void>
{
public:
    Result() = default; // success
    Result(Failure failure)
        : m_error(std::move(failure.text))
    {
    }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    // Only on failure.
    const QString &error() const { return m_error.value(); }

private:
    std::optional<QString> m_error;
};
