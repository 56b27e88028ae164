#pragma once
// A plain record (any type with `void Reflect(Fields&)`) as compact JSON text for a peer outside
// the game: every field under its own name, enumerations as integers, nested records as objects,
// lists as arrays.
#include "engine/content/Fields.h"

#include <functional>
#include <string>

namespace engine {

std::string WriteRecordJson(const std::function<void(Fields&)>& reflect);

template <class T>
    requires IsRecord<T>::value
std::string RecordToJson(const T& record)
{
    T copy = record; // Reflect takes its fields by reference, for reading as well as writing
    return WriteRecordJson([&copy](Fields& f) { copy.Reflect(f); });
}

} // namespace engine
