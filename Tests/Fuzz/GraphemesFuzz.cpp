// User-perceived characters: never more than the text's code units, none only for empty text, and a control
// character after a text is one more.
#include "FuzzSupport.h"
#include "foundation/Graphemes.h"

using namespace corvelle;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::text(data, size);
    const qsizetype count = Graphemes::count(text);
    require(count >= 0 && count <= text.size(), "at most one per code unit");
    require((count == 0) == text.isEmpty(), "none only for empty text");
    // Qt tailors the boundaries by script runs, so those inside a text can depend on the text around it; a
    // control character always stands alone.
    require(Graphemes::count(text + QChar(0x1)) == count + 1,
            "a control character after the text stands alone");
    return 0;
}
