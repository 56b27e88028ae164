#pragma once
// Fixture of the layering test: a core header that reaches up into render and links no curl.
#include "engine/render/Camera.h"
#include <curl/curl.h>
#include <vector>
#include "../render/Camera.h"
