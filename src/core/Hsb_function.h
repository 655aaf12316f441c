#pragma once

// v + d held to 0..100.
int ClampPercent(int v, int d);

// v + d, with the step turned the other way when it would leave 0..100.
int ReflectPercent(int v, int d);
