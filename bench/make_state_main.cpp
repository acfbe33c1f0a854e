// orvanta_bench_state CARDS FILE: writes the realistic learner document with
// CARDS cards to FILE, as the app stores it.
#include "shipped_content.h"
#include "state_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvanta_bench_state CARDS FILE\n");
        return 2;
    }
    const int cards = std::stoi(argv[1]);
    const std::string text =
        orvanta::bench::realisticState(cards, *orvanta::bench::shippedContent().content)
            .toJsonText();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
