#pragma once
// Decoding that reports failure as a value carrying only a message.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "binaryfront/encode_decode.h"
#include "binaryfront/file_codec.h"

namespace compatbinary {

using platform::bytes::LazyByteString;
using platform::stream::Binary;

// Index 0: the failure message; index 1: the value. The build tool's callers want the message
// alone, so this carries neither offset nor remaining input (see platform::stream::DecodeResult).
template <class T> using DecodeOutcome = std::variant<std::string, T>;

// The message of `e` when its type is exactly platform::base::ErrorCall; nothing otherwise.
std::optional<std::string> errorCallMessage(const std::exception& e);

// What binaryfront::decode gives, with an ErrorCall (by exact type) turned into its message.
// Every other exception is raised again unchanged.
template <class T> DecodeOutcome<T> decodeOrFailIO(const Binary<T>& record, const LazyByteString& input) {
  try {
    return DecodeOutcome<T>(std::in_place_index<1>, binaryfront::decode(record, input));
  } catch (const std::exception& e) {
    if (auto message = errorCallMessage(e)) return DecodeOutcome<T>(std::in_place_index<0>, std::move(*message));
    throw;
  }
}

// decodeFileOrFail' (the primed name cannot be spelled in C++): binaryfront's file decoder with
// the offset dropped from its failure. Catches nothing; I/O errors pass through.
template <class T> DecodeOutcome<T> decodeFileOrFailPrime(const Binary<T>& record, const std::filesystem::path& path) {
  auto result = binaryfront::decodeFile3(record, path);
  if (auto* failure = std::get_if<0>(&result))
    return DecodeOutcome<T>(std::in_place_index<0>, std::move(failure->message));
  return DecodeOutcome<T>(std::in_place_index<1>, std::move(std::get<1>(result)));
}

} // namespace compatbinary
