#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// The error of a failed call, wrapped so that it converts to an Expected
// even when the value and the error have the same type (a QString path or a
// QString reason).
template <typename E>
class Unexpected {
public:
    explicit Unexpected(E error) : m_error(std::move(error)) {}

    E& error() & { return m_error; }
    const E& error() const& { return m_error; }
    E&& error() && { return std::move(m_error); }

private:
    E m_error;
};

// `return failure(reason);` in a function returning Expected<T, E>.
template <typename E>
Unexpected<std::decay_t<E>> failure(E&& error)
{
    return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

template <typename T>
inline constexpr bool isUnexpected = false;
template <typename E>
inline constexpr bool isUnexpected<Unexpected<E>> = true;

// What a fallible call returns: its value, or the error that says why there
// is none. The error type is the domain's own (an enum with its detail, or
// a reason text for the user). Asking a failed result for its value, or a
// good one for its error, is a programming mistake: it throws (a bad
// variant or optional access) instead of reading garbage.
template <typename T, typename E>
class [[nodiscard]] Expected {
public:
    // A default value, as std::expected makes it.
    Expected()
        requires std::is_default_constructible_v<T>
    = default;

    template <typename U = T>
        requires(std::is_constructible_v<T, U &&> && !isUnexpected<std::remove_cvref_t<U>>
                 && !std::is_same_v<std::remove_cvref_t<U>, Expected>)
    Expected(U&& value) : m_state(std::in_place_index<0>, std::forward<U>(value))
    {
    }

    template <typename G>
    Expected(Unexpected<G> failed) : m_state(std::in_place_index<1>, std::move(failed).error())
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }

    E& error() & { return std::get<1>(m_state); }
    const E& error() const& { return std::get<1>(m_state); }
    E&& error() && { return std::get<1>(std::move(m_state)); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <typename U>
    T value_or(U&& fallback) const&
    {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> m_state;
};

// A fallible call that has no value to return: success, or the error.
template <typename E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;

    template <typename G>
    Expected(Unexpected<G> failed) : m_error(std::move(failed).error())
    {
    }

    bool has_value() const { return !m_error.has_value(); }
    explicit operator bool() const { return has_value(); }

    E& error() & { return m_error.value(); }
    const E& error() const& { return m_error.value(); }
    E&& error() && { return std::move(m_error).value(); }

private:
    std::optional<E> m_error;
};

}  // namespace platform
