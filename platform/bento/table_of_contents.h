// The stored table of contents of a container: its global names and its objects with the places of their values.
#pragma once

#include "platform/bento/container_data.h"

namespace bento {

// Builds the names and objects of an empty container from its stored table; false when the table is damaged.
// Values must lie below dataEnd.
[[nodiscard]] bool DecodeTableOfContents(CMContainer container, std::span<const std::uint8_t> stored, CMSize dataEnd);
// The stored table of a container whose values all lie in its file. Only the names that values use are kept.
void EncodeTableOfContents(const CMContainerData& container, std::pmr::vector<std::uint8_t>& stored);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace bento
