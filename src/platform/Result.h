// A value, or the system error that prevented it: the shape of std::expected,
// which the compilers the project supports do not all have yet.
#pragma once

#include "platform/SystemError.h"

#include <optional>
#include <utility>
#include <variant>

namespace tarvel {

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : State(std::in_place_index<0>, std::move(value)) {}
    Result(SystemError error) : State(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const noexcept { return State.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    // The value; asking a failed result for it throws std::bad_variant_access.
    T& operator*() & { return std::get<0>(State); }
    const T& operator*() const& { return std::get<0>(State); }
    T&& operator*() && { return std::get<0>(std::move(State)); }
    T* operator->() { return &std::get<0>(State); }
    const T* operator->() const { return &std::get<0>(State); }

    // The error; asking a result that holds a value for it throws.
    const SystemError& error() const { return std::get<1>(State); }

    template <typename U> T value_or(U&& other) const& {
        return has_value() ? **this : static_cast<T>(std::forward<U>(other));
    }
    template <typename U> T value_or(U&& other) && {
        return has_value() ? std::move(**this) : static_cast<T>(std::forward<U>(other));
    }

    friend bool operator==(const Result& result, const T& value) {
        return result.has_value() && *result == value;
    }

  private:
    std::variant<T, SystemError> State;
};

// Success carries nothing.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(SystemError error) : Error(std::move(error)) {}

    bool has_value() const noexcept { return !Error; }
    explicit operator bool() const noexcept { return has_value(); }

    const SystemError& error() const { return Error.value(); }

  private:
    std::optional<SystemError> Error;
};

} // namespace tarvel
