// pagoret, the help-display program: the RTF reader that the help document goes through.
//
// Input: the bytes of an RTF document.
//
// Properties: bytes that begin with "{\rtf" are RTF, and bytes without it anywhere are not;
// run texts are UTF-8; adjacent runs of a paragraph differ in format.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/windows_1252.h"
#include "pagoret/rtf_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    std::string_view bytes = fuzz::Bytes(data, size);
    RtfDocument document;
    const RtfStatus status = ParseRtf(bytes, &document);
    if (bytes.starts_with("{\\rtf")) {
        FUZZ_CHECK(status == RtfStatus::kOk, "a document that begins with {\\rtf is refused");
    }
    if (bytes.find("{\\rtf") == std::string_view::npos) {
        FUZZ_CHECK(status == RtfStatus::kNotRtf, "a document without {\\rtf is taken");
    }
    for (const RtfParagraph& paragraph : document.paragraphs) {
        for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
            const RtfRun& run = paragraph.runs[r];
            FUZZ_CHECK(IsValidUtf8(run.text), "a run is not UTF-8");
            FUZZ_CHECK(r == 0 || !(paragraph.runs[r - 1].format == run.format),
                       "two adjacent runs of one format");
        }
    }
    return 0;
}
