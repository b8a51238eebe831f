# cmake-format's settings (Debian's cmake-format 0.6): the look the CMake files had by hand, with
# lines up to 100 columns and 4-space indents. scripts/check-format.sh checks it, the `format`
# target applies it.
with section("parse"):
    # The project's own functions, so their keywords group their arguments.
    additional_commands = {
        "tarvik_add_test": {
            "pargs": 1,
            "flags": ["WIDGETS", "SERIAL"],
            "kwargs": {
                "TIMEOUT": 1,
                "SOURCES": "*",
                "POSIX_SOURCES": "*",
                "WINDOWS_SOURCES": "*",
                "LIBS": "*",
            },
        },
        "tarvik_add_emulated_cases": {"pargs": "1+"},
        "tarvik_add_fuzz_target": {"pargs": 3},
        "tarvik_add_program_icon": {"pargs": 2},
        "tarvik_header_only_package": {"pargs": 4},
        "tarvik_compress": {"pargs": 2},
        "tarvik_usb_id_for_udev": {"pargs": 2},
        "tarvik_add_emulator_fixture": {"pargs": 0},
    }

with section("format"):
    line_width = 100
    tab_size = 4
    dangle_parens = False
    command_case = "unchanged"
    keyword_case = "unchanged"
    # Lists stay in the order they were written.
    enable_sort = False
    autosort = False
    max_subgroups_hwrap = 4
    max_pargs_hwrap = 20
    max_lines_hwrap = 2
    line_ending = "unix"

with section("markup"):
    # Comments are prose, wrapped by hand.
    enable_markup = False
