// The metafile player on arbitrary EMF bytes, in this process under the
// sanitizers: whatever the header, records, objects, paths, regions,
// bitmaps and text say, a picture of the header's size or a refusal with
// its reason.
#include "MetafileFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return metafile_fuzzing::Initialize(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    metafile_fuzzing::Play(fuzz_check::Bytes(data, size), TPictureFormat::Emf);
    return 0;
}
