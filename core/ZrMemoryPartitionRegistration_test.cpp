// ZrMemoryPartitionRegistration_test: a partition registered by a static object in its own translation unit; the
// partition tests find it by name only, which proves static registration survives linking.
#include "core/ZrMemoryPartition.h"

namespace
{
ZrMemoryPartition s_kStaticPartition("ZR_TEST_STATIC_PARTITION");
ZrMemoryPartitionRegistration s_kRegisterStatic(s_kStaticPartition);
} // namespace
