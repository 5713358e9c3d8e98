#pragma once
// BlendMode: how a submission combines with what is already drawn. Alpha: ordinary
// straight-alpha blending; Additive: colour × alpha added (particles, glows).

namespace pf {

enum class BlendMode { Alpha, Additive };

}  // namespace pf
