#pragma once
// The reporting service's answer; only `code` is read.
#include "engine/content/Fields.h"

namespace QZR {

struct JsonResponse {
    int32_t code = 0;
    int32_t status = 0;

    void Reflect(engine::Fields& f)
    {
        f("code", code);
        f("status", status);
    }
};

} // namespace QZR
