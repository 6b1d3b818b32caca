# Copies the file FROM to TO, creating TO's folder: cmake -DFROM=... -DTO=... -P place_fixture.cmake
get_filename_component(folder "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${FROM}" "${TO}")
