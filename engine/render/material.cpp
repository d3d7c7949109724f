/*
 * Numbers materials from 1 through an atomic counter, so concurrent constructions get distinct
 * ids.
 */
#include "engine/render/material.h"

#include <atomic>

namespace qr {

namespace {
std::atomic<std::uint32_t> nextMaterialId{1};
}

Material::Material() : id_(nextMaterialId.fetch_add(1)) {}

}  // namespace qr
