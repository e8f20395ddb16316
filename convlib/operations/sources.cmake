# The operations on whole drawings: purges, polylines, prototype merge, block operations, scripts.
# Each operation family adds its files here.
target_sources(convlib_core PRIVATE
)
