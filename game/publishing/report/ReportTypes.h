#pragma once
// Registers behaviour reporting's component with the content loader.
void RegisterReportTypes();
