/*
 * Keeps the registered blocks in one list in order of first registration, searched by key.
 */
#include "engine/content/ObjectBlocks.h"

namespace engine {

namespace {
// Created on first use, so registration works even during static initialisation.
std::vector<ObjectBlock>& Blocks()
{
    static std::vector<ObjectBlock> b;
    return b;
}
} // namespace

void ObjectBlocks::Register(ObjectBlock block)
{
    for (auto& b : Blocks())
        if (b.key == block.key) {
            b = std::move(block);
            return;
        }
    Blocks().push_back(std::move(block));
}

const std::vector<ObjectBlock>& ObjectBlocks::All() { return Blocks(); }

// The pointer may dangle after a later Register, which can move the list's storage.
const ObjectBlock* ObjectBlocks::Find(std::string_view key)
{
    for (auto& b : Blocks())
        if (b.key == key) return &b;
    return nullptr;
}

} // namespace engine
