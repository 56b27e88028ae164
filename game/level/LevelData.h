#pragma once
// One catalogue entry: a level template with its time limit and reward.
#include "engine/content/Fields.h"
#include "engine/content/Template.h"

#include <memory>

struct LevelData {
    int index = 0;                               // level number, 1-based
    std::shared_ptr<engine::Template> template_; // authored as "template"
    float time = 0.f;                            // time limit in seconds of scaled time
    int reward = 0;                              // coins paid on a win

    void Reflect(engine::Fields& f)
    {
        f("index", index);
        f("template", template_);
        f("time", time);
        f("reward", reward);
    }
};
