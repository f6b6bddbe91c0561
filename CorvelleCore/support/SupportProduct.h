#pragma once

#include <string_view>

namespace corvelle::SupportProduct {

// The product's fixed values of the sponsor catalog. The tool that signs catalogs uses the same ones.

// Put in front of the payload to form the signed message: 26 printable bytes, then a zero byte.
inline constexpr std::string_view signingPrefix{"Corvelle-SupportCatalog-v1\0", 27};
// The maker's name as a catalog must carry it, compared exactly.
inline constexpr std::string_view brand = "Marrowfell";
// The product's web host: it serves the catalog and the payment images.
inline constexpr std::string_view webHost = "corvelle.app";

static_assert(signingPrefix.size() == 27 && signingPrefix.back() == '\0');
static_assert(brand.size() == 10);

} // namespace corvelle::SupportProduct
