// EnMeshUpdateProcess: the out-of-line destructor that anchors the class's virtual table here.
#include "engine/mesh/EnMeshUpdateProcess.h"

EnMeshUpdateProcess::~EnMeshUpdateProcess() = default;
