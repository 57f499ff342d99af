#include "dialogue/conversion_dialogue.h"

int main() { return precipconv::run_program(precipconv::standard_console_streams()); }
