// AnswerEnvelope: the outer record of every marketplace answer, holding the `data` record (absent when
// the service sent none), and the test for a complete answer.
#pragma once

#include <tuple>
#include <type_traits>

#include "marketplace/client/RecordMembers.h"

namespace Halvorn {

template <class Data>
struct AnswerEnvelope {
    using DataType = Data;
    Maybe<Data> data;
};

template <class Data>
constexpr auto Members(const AnswerEnvelope<Data>*) {
    return std::tuple{Member("data", &AnswerEnvelope<Data>::data)};
}

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// Complete: the envelope, its `data` and the one result member under `data` are all present. A result
// that is a plain number or yes/no is present whenever `data` is: decoding keeps no `data` without it.
template <class Data>
bool IsComplete(const std::optional<AnswerEnvelope<Data>>& envelope) {
    if (!envelope || !envelope->data) {
        return false;
    }
    const auto result = std::get<0>(Members(static_cast<const Data*>(nullptr)));
    const auto& value = (*envelope->data).*(result.pointer);
    if constexpr (detail::IsOptional<std::remove_cvref_t<decltype(value)>>::value) {
        return value.has_value();
    } else {
        return true;
    }
}

}  // namespace Halvorn
