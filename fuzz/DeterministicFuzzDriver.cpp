// Drives a libFuzzer-style target where libFuzzer is not available (builds with g++): first a few hand-picked
// inputs, then a fixed stream of pseudo-random ones assembled from tokens that matter to the target and from raw
// bytes. The same seed gives the same inputs on every run, so a failure can be reproduced.
//
// Usage: <program> [iterations]

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void run(const std::string &input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
}

// Byte 0 selects the separator (0 is ':', 1 is '.'), byte 1 the text's encoding (even is UTF-8).
std::vector<std::string> handPicked()
{
    using namespace std::string_literals;
    return {
            "\0\0"
            "3:00"s,
            "\0\0"
            "/START\n2:30"s,
            "\0\0"
            "99999999:00"s,
            "\0\0"
            "35791395:0"s,
            "\0\0"
            "71582789:0"s,
            "\0\0"
            "-2147483648:2147483647"s,
            "\0\0"
            "2147483648:-2147483649"s,
            "\0\0"
            "1:2:3"s,
            "\0\0"
            "\xD9\xA3:\xD9\xA0\xD9\xA0"s, // Arabic-Indic 3:00
            "\1\0"
            "3.00"s,
            "\1\0"
            "3:00"s,
            "\0\1"
            "3\0:\0"
            "0\0"
            "0\0"s, // UTF-16 3:00
            "\0\1"
            "\x00\xD8:\0"
            "1\0"s, // an unpaired surrogate before the separator
            "\0\0"s,
    };
}

constexpr std::array<std::string_view, 22> tokens{
        "0",
        "1",
        "3",
        "5",
        "9",
        ":",
        ".",
        "-",
        "+",
        " ",
        "/",
        "\n",
        "x",
        "$",
        "START",
        "2147483647",
        "2147483648",
        "35791395",
        "71582789",
        "99999999999",
        "\xD9\xA3" /* Arabic-Indic three */,
        "\xEF\xBC\x9A" /* full-width colon */,
};

} // namespace

int main(int argc, char **argv)
{
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    const std::vector<std::string> seeds = handPicked();
    for (const std::string &input : seeds)
        run(input);

    std::mt19937 random(20261217u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> pieces(0, 24);
    std::uniform_int_distribution<std::size_t> token(0, tokens.size());
    std::string input;
    for (long i = 0; i < iterations; ++i) {
        input.clear();
        input.push_back(static_cast<char>(byte(random)));
        input.push_back(static_cast<char>(byte(random)));
        for (std::size_t n = pieces(random); n > 0; --n) {
            const std::size_t pick = token(random);
            if (pick == tokens.size())
                input.push_back(static_cast<char>(byte(random)));
            else
                input.append(tokens[pick]);
        }
        run(input);
    }
    std::printf("%ld pseudo-random inputs and %zu hand-picked ones passed\n", iterations, seeds.size());
    return 0;
}
