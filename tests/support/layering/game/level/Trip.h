#pragma once
// Fixture of the layering test: the other half of the circle, closed by its source file.
